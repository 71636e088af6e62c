#!/usr/bin/python3
"""matplotlib's time per frame for the default surface, for comparison.

The lower half of the torus, sin(r)*(4+2*cos(s)), cos(r)*(4+2*cos(s)),
2*sin(s) on an (R+1) x (S+1) grid for the mesh density RxS (r from 0 to 6.28,
s from 3.14 to 6.28; 80x20, an 81 x 21 grid, unless given), drawn by mplot3d's
plot_surface on a 500 x 500 pixel Agg canvas seen from the same angles; one
frame is one fig.canvas.draw() after the view has been turned. Skips itself
when matplotlib is missing (Debian: python3-matplotlib).

    bench/matplotlib_frame.py [frames] [RxS]

Run by Debian's own python3 (/usr/bin/python3), which sees its packages.
"""
import statistics
import sys
import time


def main():
    frames = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    steps_r, steps_s = (int(n) for n in (sys.argv[2] if len(sys.argv) > 2 else "80x20").split("x"))
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        import numpy as np
    except ImportError:
        print("matplotlib_frame: matplotlib is missing, skipped")
        return

    r = np.linspace(0.0, 6.28, steps_r + 1)
    s = np.linspace(3.14, 6.28, steps_s + 1)
    R, S = np.meshgrid(r, s)
    X = np.sin(R) * (4 + 2 * np.cos(S))
    Y = np.cos(R) * (4 + 2 * np.cos(S))
    Z = 2 * np.sin(S)

    fig = plt.figure(figsize=(5, 5), dpi=100)
    ax = fig.add_subplot(projection="3d")
    ax.plot_surface(X, Y, Z, rstride=1, cstride=1, color=(1.0, 0.74, 0.44),
                    edgecolor="black", linewidth=0.5)
    ax.set_axis_off()
    fig.canvas.draw()  # fonts and caches

    times = []
    for i in range(frames):
        # A new angle every frame, as during a drag.
        ax.view_init(elev=25, azim=30 + 0.5 * i)
        t0 = time.perf_counter()
        fig.canvas.draw()
        times.append((time.perf_counter() - t0) * 1e3)
    width, height = fig.canvas.get_width_height()
    grid = f"{steps_r + 1}x{steps_s + 1}"
    print(f"matplotlib {matplotlib.__version__}, plot_surface {grid} on Agg {width}x{height}: "
          f"median {statistics.median(times):.1f} ms per frame, best {min(times):.1f} ms "
          f"({frames} frames)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Start click to finished picture in the real program on an X display.

Runs linpersp with LINPERSP_TIMING set, clicks Start with xdotool again and
again, and reads the program's timing lines: "start" when the click reaches the
Start handler, "shown" after the last layer's repaint. Prints the median and
the best of start -> shown, of the click (before xdotool is run) -> shown, and
the program's processor time from start to shown (which other programs on a
busy machine do not stretch; the X server's work is not in it).

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/start_to_picture.py build/bin/linpersp
"""
import os
import select
import shutil
import statistics
import subprocess
import sys
import time


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/bin/linpersp"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    if not os.environ.get("DISPLAY"):
        sys.exit("start_to_picture: no DISPLAY; run it under xvfb-run")
    if not shutil.which("xdotool"):
        print("start_to_picture: xdotool is missing, skipped")
        return
    env = dict(os.environ, LINPERSP_TIMING="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
    try:
        panel = None
        for _ in range(100):
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                  "^Lin. Perspective - Control Panel$"],
                                 capture_output=True, text=True).stdout.split()
            if out:
                panel = out[0]
                break
            time.sleep(0.1)
        if panel is None:
            sys.exit("start_to_picture: no control panel")
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", panel],
                                  capture_output=True, text=True).stdout
        fields = dict(line.split("=", 1) for line in geometry.split())
        x = int(fields["X"]) + 124 + 19
        y = int(fields["Y"]) + 7 + 10
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
        time.sleep(0.5)

        buffered = b""

        def timing_line():
            nonlocal buffered
            deadline = time.monotonic() + 10
            while True:
                while b"\n" in buffered:
                    line, buffered = buffered.split(b"\n", 1)
                    words = line.decode(errors="replace").split()
                    if len(words) == 4 and words[0] == "linpersp-timing":
                        return words[1], int(words[2]), int(words[3])
                if not select.select([proc.stderr], [], [], max(0, deadline - time.monotonic()))[0]:
                    sys.exit("start_to_picture: no timing line; is the program too old?")
                chunk = os.read(proc.stderr.fileno(), 4096)
                if not chunk:
                    sys.exit("start_to_picture: the program ended")
                buffered += chunk

        inside, outside, cpu = [], [], []
        for i in range(runs + 3):
            clicked = time.monotonic_ns()
            subprocess.run(["xdotool", "click", "1"], check=True)
            start = None
            while True:
                what, ns, cpu_ns = timing_line()
                if what == "start" and start is None:
                    start, start_cpu = ns, cpu_ns
                elif what == "shown":
                    break
            if i >= 3:  # the first runs warm up caches and fonts
                inside.append((ns - start) / 1e6)
                outside.append((ns - clicked) / 1e6)
                cpu.append((cpu_ns - start_cpu) / 1e6)
            time.sleep(0.15)
        print(f"start -> picture shown: median {statistics.median(inside):.1f} ms, "
              f"best {min(inside):.1f} ms ({runs} runs)")
        print(f"click -> picture shown: median {statistics.median(outside):.1f} ms, "
              f"best {min(outside):.1f} ms (includes starting xdotool)")
        print(f"processor time of the program from start to shown: median "
              f"{statistics.median(cpu):.1f} ms")
    finally:
        proc.kill()
        proc.wait()


if __name__ == "__main__":
    main()

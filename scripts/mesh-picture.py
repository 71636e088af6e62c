#!/usr/bin/python3
"""Draws a mesh file written by linpersp-render --export-mesh into a PNG.

    scripts/mesh-picture.py MESH.ply PICTURE.png [ELEVATION AZIMUTH]

Reads the mesh with meshio (python3-meshio) and draws its triangles with
matplotlib (python3-matplotlib), depth-sorted, each in the mean of its
corners' colours when the file has them (PLY), else in one grey. Only
Debian's own packages are needed: run it with /usr/bin/python3.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import meshio  # noqa: E402
import numpy as np  # noqa: E402
from mpl_toolkits.mplot3d.art3d import Poly3DCollection  # noqa: E402


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    mesh = meshio.read(sys.argv[1])
    elevation, azimuth = (float(sys.argv[3]), float(sys.argv[4])) if len(sys.argv) == 5 else (35, 30)
    triangles = np.concatenate([c.data for c in mesh.cells if c.type == "triangle"])
    points = mesh.points
    data = mesh.point_data
    if all(k in data for k in ("red", "green", "blue")):
        # meshio reads PLY's unsigned bytes as signed ones: take the bits back.
        channels = [np.asarray(data[k]).astype(np.uint8) for k in ("red", "green", "blue")]
        rgb = np.stack(channels, axis=1).astype(float) / 255
        colors = rgb[triangles].mean(axis=1)
    else:
        colors = np.full((len(triangles), 3), 0.7)

    figure = plt.figure(figsize=(5, 5), dpi=100)
    axes = figure.add_axes([0, 0, 1, 1], projection="3d")
    axes.add_collection3d(Poly3DCollection(points[triangles], facecolors=colors, edgecolors="none"))
    low, high = points.min(axis=0), points.max(axis=0)
    # matplotlib's 3D box leaves a wide margin: a tighter box fills the picture.
    middle, half = (low + high) / 2, (high - low).max() * 0.36
    for set_limits, m in zip((axes.set_xlim, axes.set_ylim, axes.set_zlim), middle):
        set_limits(m - half, m + half)
    axes.set_box_aspect((1, 1, 1))
    axes.view_init(elev=elevation, azim=azimuth)
    axes.set_axis_off()
    background = (1.0, 1.0, 230 / 255)  # the background of linpersp's pictures
    figure.patch.set_facecolor(background)
    axes.set_facecolor(background)
    figure.savefig(sys.argv[2], facecolor=figure.get_facecolor())


if __name__ == "__main__":
    main()

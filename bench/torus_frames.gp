# The control panel's default surface drawn by gnuplot with hidden-line
# removal, as bench/torus.gp draws it, `frames` times in one gnuplot
# process into dir/g-0001.png, dir/g-0002.png, ...; with turn=1 each frame
# turns the view by 360/frames degrees, as linpersp-render --orbit 360:frames:
#   gnuplot -e "dir='out'; frames=120; turn=0" bench/torus_frames.gp
set terminal pngcairo size 500,500
set parametric
set urange [0:6.28]
set vrange [3.14:6.28]
set isosamples 81,21
set hidden3d
unset key
do for [i=1:frames] {
  set output sprintf('%s/g-%04d.png', dir, i)
  z = 30 + turn * 360.0 * (i - 1) / frames
  set view 65, z - 360 * floor(z / 360)
  splot sin(u)*(4+2*cos(v)), cos(u)*(4+2*cos(v)), 2*sin(v)
}
set output

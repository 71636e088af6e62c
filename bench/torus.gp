# The control panel's default surface (the lower half of a torus) drawn by
# gnuplot with hidden-line removal into a 500 x 500 PNG, for timing beside
# linpersp-render. The picture goes to the file named by `out`:
#   gnuplot -e "out='torus.png'" bench/torus.gp
set terminal pngcairo size 500,500
set output out
set parametric
set urange [0:6.28]
set vrange [3.14:6.28]
set isosamples 81,21
set hidden3d
set view 65,30
unset key
splot sin(u)*(4+2*cos(v)), cos(u)*(4+2*cos(v)), 2*sin(v)

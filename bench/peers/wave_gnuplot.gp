# The peer in gnuplot: gnuplot -e "out='OUT.png'" wave_gnuplot.gp
#
# Draws what wavesynth-replay draws for the 600-record, 10-row session: the
# 600 samples over one cycle of harmonics 1 to 10, amplitude 1 / sqrt(h) cut
# to three decimals, sine on the odd rows and cosine on the even ones; a line
# for each component and one for their sum, to a 640 x 480 PNG.
set terminal png size 640,480
set output out
records = 600
step = 6.28318 / records
amplitude(h) = floor(1000 / sqrt(h)) / 1000.0
component(h, i) = amplitude(h) * (h % 2 == 1 ? sin(h * i * step) : cos(h * i * step))
total(i) = sum [h = 1:10] component(h, i)
set samples records
set xrange [1:records]
set grid
unset key
plot for [h = 1:10] component(h, x) with lines dashtype 2, \
     total(x) with lines linewidth 3

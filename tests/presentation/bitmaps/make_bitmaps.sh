#!/bin/sh
# Writes the test bitmaps with ImageMagick 6 (Debian package imagemagick) from the text pictures
# beside them. They are kept in the repository, so that the tests need no such tool.
set -e
cd "$(dirname "$0")"
convert=convert-im6.q16
$convert mono.pbm -type Bilevel BMP3:mono_1bit.bmp
$convert colours.ppm -type Palette BMP3:colours_4bit.bmp
$convert colours.ppm -type Palette BMP2:colours_4bit_old_header.bmp
$convert -size 4x20 gradient:red-blue -type Palette +dither -colors 20 -compress None \
  BMP3:gradient_8bit.bmp
$convert colours.ppm -type Palette -depth 8 +dither -colors 6 -compress RLE BMP3:colours_rle8.bmp
$convert colours.ppm -type TrueColor BMP3:colours_24bit.bmp

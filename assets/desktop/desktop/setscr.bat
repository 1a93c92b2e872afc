@echo off
rem Sets the screen mode of the toolkit programs: width, height and pixel format.
echo setscr: screen mode %1 x %2, pixel format %3 for the next start
set NANOSCR=%1 %2 %3

@echo off
rem Stands in for the distribution's ping.
echo ping: would send echo requests to %1 through the packet driver

@echo off
rem Stands in for the distribution's TCP report; the desktop shows tcpinfo.txt.
echo tcpinfo: would write the TCP settings of the packet driver to tcpinfo.txt

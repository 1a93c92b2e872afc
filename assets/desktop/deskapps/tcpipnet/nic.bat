@echo off
rem Stands in for the distribution's network adapter detection.
echo nic: would look for the network adapter on the PCI bus (VOLDRAK) and pick its packet driver

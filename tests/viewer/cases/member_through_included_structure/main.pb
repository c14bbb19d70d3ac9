XIncludeFile "lib/garage.pbi"
Dim bays.Bay(3)
bays(2)\car\

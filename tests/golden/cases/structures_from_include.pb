; Structures of an include file type the main code's elements
XIncludeFile "structures_from_include\garage.pbi"
Dim bays.Bay(3)
bays(2)\car\Honk()
With bays(1)
  \car\Honk(2)
EndWith

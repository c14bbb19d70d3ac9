XIncludeFile "lib/Sensors.pbi"

Dim *all.Sensor(2)
*all(0) = NewObject.Thermometer("t1", "215 220 230")
*all(1) = NewObject.Fahrenheit("t2", "215 220 230")
*all(2) = NewObject.Barometer("p1", "1013 1009.5 1020")
Define i
For i = 0 To 2
  Debug *all(i)\Report()
Next
Debug *all(0)\Report(4)
For i = 0 To 2 : *all(i) = FreeObject : Next

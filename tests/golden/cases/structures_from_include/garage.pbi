; The class and the structure that holds it
Class Car
  Public Method Honk(times.i = 1)
  EndMethod
EndClass
Structure Bay
  *car.Car
EndStructure

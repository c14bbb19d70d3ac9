; The same variable name stands for different classes in different places
XIncludeFile "lib/Pets.pbi"

Procedure CatCorner()
  Protected *pet.Cat = NewObject.Cat("Mia")
  Debug *pet\Speak()
  *pet = FreeObject
EndProcedure

Procedure DogCorner(times.i)
  Protected *pet.Dog = NewObject.Dog("Rex"), i
  For i = 1 To times
    *pet\Learn()
  Next
  Debug *pet\Speak() + " (" + Str(*pet\tricks) + " tricks)"
  *pet = FreeObject
EndProcedure

Procedure Family()
  *family\Learn()
  Debug *family\Speak() + " (" + Str(*family\tricks) + " tricks)"
EndProcedure

Define *pet.Cat = NewObject.Cat("Tom")
CatCorner()
DogCorner(3)
Debug *pet\Speak()
Family()
Family()
*pet = FreeObject

Define *fido.Dog = NewObject.Dog("Fido")
*fido\Learn()
Debug *fido\Speak() + " (" + Str(*fido\tricks) + " tricks)"
*fido = FreeObject
*family = FreeObject

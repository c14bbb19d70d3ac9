; The zoo
XIncludeFile "lib/Animals.pbi"

NewList zoo.i()
Define *animal.Animal

AddElement(zoo()) : zoo() = NewObject.Dog("Rex")
AddElement(zoo()) : zoo() = NewObject.Puppy("Bit")
AddElement(zoo()) : zoo() = NewObject.Bird("Tweety")
AddElement(zoo()) : zoo() = NewObject.Bird("Pingu", #False)
AddElement(zoo()) : zoo() = NewObject.Animal("Thing")

Define legs = 0
ForEach zoo()
  *animal = zoo()
  *animal\Speak()
  legs + *animal\LegCount()
Next
Debug Str(ListSize(zoo())) + " animals, " + Str(legs) + " legs"

; closing time: the last one first
LastElement(zoo())
Repeat
  *animal = zoo()
  *animal = FreeObject
Until PreviousElement(zoo()) = 0
ClearList(zoo())

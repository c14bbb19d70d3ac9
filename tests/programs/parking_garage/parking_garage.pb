; Parking garage: bays in an array of structures, each bay may hold a car object
EnableExplicit

#Bays = 4

Class Car
  Protect plate$
  Protect hours.i
  Public Method Init(plate$)
    This\plate$ = plate$
  EndMethod
  Public Method Stay(hours.i)
    This\hours + hours
  EndMethod
  Public Method.i Fee(rate.i = 3)
    MethodReturn This\hours * rate
  EndMethod
  Public Method.s Plate()
    MethodReturn This\plate$
  EndMethod
EndClass

Structure Bay
  number.i
  *car.Car
EndStructure

Dim bays.Bay(#Bays - 1)
Define i

Procedure.i FreeBay(Array bays.Bay(1))
  Protected i
  For i = 0 To ArraySize(bays())
    If bays(i)\car = 0
      ProcedureReturn i
    EndIf
  Next
  ProcedureReturn -1
EndProcedure

For i = 0 To #Bays - 1
  bays(i)\number = 100 + i
Next

Define bay = FreeBay(bays())
bays(bay)\car = NewObject.Car("KA-123")
bay = FreeBay(bays())
bays(bay)\car = NewObject.Car("XY-9")
bays(0)\car\Stay(2)
bays(1)\car\Stay(5)
bays(0)\car\Stay(1)

Define total
For i = 0 To #Bays - 1
  If bays(i)\car
    Debug Str(bays(i)\number) + ": " + bays(i)\car\Plate() + " pays " + Str(bays(i)\car\Fee())
    total + bays(i)\car\Fee(4)
  Else
    Debug Str(bays(i)\number) + ": empty"
  EndIf
Next
Debug "at rate 4: " + Str(total)

bays(0)\car = FreeObject
Debug "bay 100 free again: " + Str(FreeBay(bays()))
bays(1)\car = FreeObject

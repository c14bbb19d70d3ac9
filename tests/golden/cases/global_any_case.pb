Class Clock
  Public minute.i
  Public Method Tick()
    This\minute + 1
  EndMethod
EndClass
global *clock.Clock = NewObject.Clock()
Procedure Wait()
  *clock\Tick()
EndProcedure

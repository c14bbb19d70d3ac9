; A traffic light as a state machine; whoever listens gets a call-back
Procedure Announce(from$, to$)
  Debug "  light: " + from$ + " -> " + to$
EndProcedure

Class TrafficLight
  Public Prototype OnChange(from$, to$)
  state.i
  ticks.i

  Public Method.s StateName(state.i = -1)
    If state = -1 : state = This\state : EndIf
    Select state
      Case 0 : MethodReturn "red"
      Case 1 : MethodReturn "red-yellow"
      Case 2 : MethodReturn "green"
      Case 3 : MethodReturn "yellow"
    EndSelect
    MethodReturn "?"
  EndMethod

  Public Method Tick()
    Protected old.i = This\state
    This\ticks + 1
    Select This\state
      Case 0 : If This\ticks >= 3 : This\state = 1 : EndIf
      Case 1 : This\state = 2
      Case 2 : If This\ticks >= 2 : This\state = 3 : EndIf
      Case 3 : This\state = 0
    EndSelect
    If This\state <> old
      This\ticks = 0
      If This\OnChange
        This\OnChange(This\StateName(old), This\StateName())
      EndIf
    EndIf
  EndMethod
EndClass

Define *light.TrafficLight = NewObject.TrafficLight()
Define t
For t = 1 To 4 : *light\Tick() : Next ; nobody listens yet
Debug "now " + *light\StateName()
*light\OnChange = @Announce()
For t = 1 To 6
  *light\Tick()
Next
Debug "now " + *light\StateName() + ", before that " + *light\StateName(2)
*light = FreeObject

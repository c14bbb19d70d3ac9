EnableExplicit

; Empty parameter lists written with a blank between the parentheses
Class Lamp
  Protect lit.i
  Public Method Init( )
    This\lit = 1
  EndMethod
  Public Method Toggle( )
    This\lit = 1 - This\lit
  EndMethod
  Public Method.s State( )
    If This\lit
      MethodReturn "on"
    EndIf
    MethodReturn "off"
  EndMethod
EndClass

Define *lamp.Lamp = NewObject.Lamp( )
Debug *lamp\State()
*lamp\Toggle()
Debug *lamp\State( )
*lamp = FreeObject

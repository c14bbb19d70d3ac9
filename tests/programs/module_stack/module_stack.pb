; A stack class exported by a collections module, its items kept in a list
DeclareModule Collections
  Class Stack
    Private List items.i()
    Public Declare Push(value.i)
    Public Declare.i Pop()
    Public Declare.i Size()
    Public Declare.i IsEmpty()
  EndClass
EndDeclareModule

Module Collections
  Class Stack
    Method Push(value.i)
      LastElement(This\items())
      AddElement(This\items())
      This\items() = value
    EndMethod

    Method.i Pop()
      Protected value.i
      If LastElement(This\items())
        value = This\items()
        DeleteElement(This\items())
      EndIf
      MethodReturn value
    EndMethod

    Method.i Size()
      MethodReturn ListSize(This\items())
    EndMethod

    Method.i IsEmpty()
      MethodReturn Bool(ListSize(This\items()) = 0)
    EndMethod
  EndClass
EndModule

; Reverses the digits of a number with a stack
Procedure.i Reversed(n.i)
  Protected *digits.Collections::Stack = NewObject.Collections::Stack()
  Protected result.i, factor.i = 1
  While n > 0
    *digits\Push(n % 10)
    n / 10
  Wend
  While Not *digits\IsEmpty()
    result + *digits\Pop() * factor
    factor * 10
  Wend
  *digits = FreeObject
  ProcedureReturn result
EndProcedure

UseModule Collections
Define *s.Stack = NewObject.Stack()
*s\Push(1) : *s\Push(2) : *s\Push(3)
Debug "size " + Str(*s\Size())
Debug *s\Pop()
Debug *s\Pop()
Debug "size " + Str(*s\Size())
*s = FreeObject

Debug Reversed(1234)
Debug Reversed(907)

; Reverse Polish notation calculator on a small stack class
Class Stack
  Array values.i(31)
  top.i
  Public Method Push(v.i)
    This\values(This\top) = v
    This\top + 1
  EndMethod
  Public Method.i Pop()
    If This\top = 0
      Debug "stack empty"
      MethodReturn 0
    EndIf
    This\top - 1
    MethodReturn This\values(This\top)
  EndMethod
  Public Method.i Size()
    MethodReturn This\top
  EndMethod
EndClass

Class RPN
  *stack.Stack
  Public Method Init()
    This\stack = NewObject.Stack()
  EndMethod
  Public Method Release()
    This\stack = FreeObject
  EndMethod
  Public Method.i Evaluate(line$)
    Protected i, token$, a.i, b.i
    For i = 1 To CountString(line$, " ") + 1
      token$ = StringField(line$, i, " ")
      Select token$
        Case "+", "-", "*", "/"
          b = This\stack\Pop() : a = This\stack\Pop()
          Select token$
            Case "+" : This\stack\Push(a + b)
            Case "-" : This\stack\Push(a - b)
            Case "*" : This\stack\Push(a * b)
            Case "/" : This\stack\Push(a / b)
          EndSelect
        Case "dup"
          a = This\stack\Pop() : This\stack\Push(a) : This\stack\Push(a)
        Default
          This\stack\Push(Val(token$))
      EndSelect
    Next
    MethodReturn This\stack\Pop()
  EndMethod
  Public Method.i Depth()
    MethodReturn This\stack\Size()
  EndMethod
EndClass

Define *calc.RPN = NewObject.RPN()
Debug *calc\Evaluate("3 4 +")
Debug *calc\Evaluate("5 1 2 + 4 * + 3 -")
Debug *calc\Evaluate("2 dup *")
Debug *calc\Evaluate("10 3 /")
Debug *calc\Evaluate("1 +")
With *calc
  Debug "sum " + Str(\Evaluate("1 2 3 + +")) + ", left on the stack " + Str(\Depth())
EndWith
*calc = FreeObject

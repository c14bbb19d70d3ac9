; Reads an arithmetic expression one character at a time
Class Lexer
  Private text$
  Private position.i

  Public Method Init(text$)
    This\text$ = RemoveString(text$, " ")
    This\position = 1
  EndMethod

  Public Method.s Peek()
    MethodReturn Mid(This\text$, This\position, 1)
  EndMethod

  Public Method.s Take()
    Protected c$ = Mid(This\text$, This\position, 1)
    This\position + 1
    MethodReturn c$
  EndMethod

  Public Method.i AtEnd()
    MethodReturn Bool(This\position > Len(This\text$))
  EndMethod

  Public Method.i Number()
    Protected digits$
    While This\AtEnd() = #False And FindString("0123456789", This\Peek()) > 0
      digits$ + This\Take()
    Wend
    MethodReturn Val(digits$)
  EndMethod
EndClass

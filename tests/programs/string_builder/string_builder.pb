; A string builder that collects lines and formats a small table
Class StringBuilder
  Private List parts$()
  Private width.i
  Public Method Init(width.i = 20)
    This\width = width
  EndMethod
  Public Method.i Append(text$) ; returns the builder itself
    AddElement(This\parts$())
    This\parts$() = text$
    MethodReturn This
  EndMethod
  Public Method.i AppendLine(text$ = "")
    This\Append(text$ + #LF$)
    MethodReturn This
  EndMethod
  Public Method.i Rule(char$ = "-")
    MethodReturn This\AppendLine(LSet("", This\width, char$))
  EndMethod
  Public Method.i Pair(key$, value$)
    Protected room.i = This\width - Len(key$) - Len(value$)
    If room < 1 : room = 1 : EndIf
    MethodReturn This\AppendLine(key$ + Space(room) + value$)
  EndMethod
  Public Method.s Build()
    Protected result$
    ForEach This\parts$()
      result$ + This\parts$()
    Next
    MethodReturn result$
  EndMethod
  Public Method.i Length()
    MethodReturn Len(This\Build())
  EndMethod
EndClass

Procedure PrintLines(text$)
  Protected i
  For i = 1 To CountString(text$, #LF$)
    Debug StringField(text$, i, #LF$)
  Next
EndProcedure

Define *sb.StringBuilder = NewObject.StringBuilder(16)
*sb\Rule("=")
*sb\Pair("apples", "3")
*sb\Pair("pears", "12")
*sb\Pair("a very long name", "1")
*sb\Rule()
PrintLines(*sb\Build())
Debug "characters: " + Str(*sb\Length())

Define *again.StringBuilder = NewObject.StringBuilder()
With *again
  \Append("x")
  \Append("y")
  Debug "[" + \Build() + "] " + Str(Len(\Build()))
EndWith
*sb = FreeObject : *again = FreeObject

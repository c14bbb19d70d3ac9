; A student with marks for up to eight tests
#MaxTests = 8

Class Student
  Public name$
  Public id.i
  Array marks.i(#MaxTests - 1)
  taken.i

  Public Method Init(name$)
    Static nextId = 100
    nextId + 1
    This\id = nextId
    This\name$ = name$
  EndMethod

  Public Method.i AddMark(mark.i)
    If This\taken >= #MaxTests Or mark < 1 Or mark > 6
      MethodReturn #False
    EndIf
    This\marks(This\taken) = mark
    This\taken + 1
    MethodReturn #True
  EndMethod

  Public Method.d Average()
    Protected i, sum.d
    If This\taken = 0 : MethodReturn 0 : EndIf
    For i = 0 To This\taken - 1
      sum + This\marks(i)
    Next
    MethodReturn sum / This\taken
  EndMethod

  Public Method.i Best()
    Protected i, best = 6
    For i = 0 To This\taken - 1
      If This\marks(i) < best : best = This\marks(i) : EndIf
    Next
    MethodReturn best
  EndMethod
EndClass

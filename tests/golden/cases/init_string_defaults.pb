Class Table
  Public separator$
  Public Method Init(header$ = "Name, Age", separator$ = ",", quote$ = "'", rows.i = 1)
    This\separator$ = separator$
  EndMethod
EndClass
Define *t.Table = NewObject.Table()

; Counts words with a small hash table of chained entries
EnableExplicit

#Buckets = 7

Class Entry
  Public word$
  Public count.i = 1
  Public *next.Entry
  Public Method Init(word$, *next.Entry)
    This\word$ = word$
    This\next = *next
  EndMethod
EndClass

Class WordTable
  Private Array buckets.i(#Buckets - 1) ; the first entry of each chain
  Private size.i

  Method.i Hash(word$)
    Protected i, h.i = 0
    For i = 1 To Len(word$)
      h = (h * 31 + Asc(Mid(word$, i, 1))) % #Buckets
    Next
    MethodReturn h
  EndMethod

  Public Method Add(word$)
    Protected slot = This\Hash(LCase(word$)), *e.Entry = This\buckets(slot)
    While *e
      If *e\word$ = LCase(word$)
        *e\count + 1
        MethodReturn
      EndIf
      *e = *e\next
    Wend
    This\buckets(slot) = NewObject.Entry(LCase(word$), This\buckets(slot))
    This\size + 1
  EndMethod

  Public Method.i Count(word$)
    Protected *e.Entry = This\buckets(This\Hash(LCase(word$)))
    While *e
      If *e\word$ = LCase(word$) : MethodReturn *e\count : EndIf
      *e = *e\next
    Wend
    MethodReturn 0
  EndMethod

  Public Method.i Distinct()
    MethodReturn This\size
  EndMethod

  Public Method.s Top()
    Protected i, *e.Entry, *best.Entry
    For i = 0 To #Buckets - 1
      *e = This\buckets(i)
      While *e
        If *best = 0
          *best = *e
        ElseIf *e\count > *best\count Or (*e\count = *best\count And *e\word$ < *best\word$)
          *best = *e
        EndIf
        *e = *e\next
      Wend
    Next
    MethodReturn *best\word$ + " x" + Str(*best\count)
  EndMethod

  Public Method Release()
    Protected i, *e.Entry, *following.Entry
    For i = 0 To #Buckets - 1
      *e = This\buckets(i)
      While *e
        *following = *e\next
        *e = FreeObject
        *e = *following
      Wend
    Next
  EndMethod
EndClass

Define text$ = "the quick brown fox jumps over the lazy dog The dog sleeps and the fox runs"
Define *table.WordTable = NewObject.WordTable()
Define i
For i = 1 To CountString(text$, " ") + 1
  *table\Add(StringField(text$, i, " "))
Next
Debug Str(*table\Distinct()) + " different words"
Debug "the: " + Str(*table\Count("THE")) + ", fox: " + Str(*table\Count("fox")) + ", cat: " + Str(*table\Count("cat"))
Debug "most often: " + *table\Top()
*table = FreeObject

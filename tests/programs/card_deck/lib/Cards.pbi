XIncludeFile "lib/Random.pbi"

Class Card
  Public rank.i  ; 1 = ace ... 13 = king
  Public suit.i  ; 0 to 3
  Public Method Init(rank.i, suit.i)
    This\rank = rank : This\suit = suit
  EndMethod
  Public Method.s Name()
    Protected r$
    Select This\rank
      Case 1 : r$ = "A"
      Case 11 : r$ = "J"
      Case 12 : r$ = "Q"
      Case 13 : r$ = "K"
      Default : r$ = Str(This\rank)
    EndSelect
    MethodReturn r$ + Mid("CDHS", This\suit + 1, 1)
  EndMethod
  Public Method.i Points()
    If This\rank > 10 : MethodReturn 10 : EndIf
    MethodReturn This\rank
  EndMethod
EndClass

Class Deck
  Array *cards.Card(51)
  top.i
  Public Method Init()
    Protected s, r
    For s = 0 To 3
      For r = 1 To 13
        This\cards(s * 13 + r - 1) = NewObject.Card(r, s)
      Next
    Next
  EndMethod
  Public Method Shuffle(*rng.Lcg)
    Protected i, j, *swap
    For i = 51 To 1 Step -1
      j = *rng\NextInt(i + 1)
      *swap = This\cards(i)
      This\cards(i) = This\cards(j)
      This\cards(j) = *swap
    Next
    This\top = 0
  EndMethod
  Public Method.i Deal()
    Protected *c.Card = This\cards(This\top)
    This\top + 1
    MethodReturn *c
  EndMethod
  Public Method.i Remaining()
    MethodReturn 52 - This\top
  EndMethod
  Public Method Release()
    Protected i, *c.Card
    For i = 0 To 51
      *c = This\cards(i)
      *c = FreeObject
    Next
  EndMethod
EndClass

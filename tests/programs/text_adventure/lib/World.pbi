; Rooms connected by exits, and a player who walks between them
Class Room
  Public name$
  Public *north.Room
  Public *south.Room
  Public *east.Room
  Public *west.Room
  Public item$
  Public Method Init(name$, item$ = "")
    This\name$ = name$ : This\item$ = item$
  EndMethod
  Public Method Link(direction$, *other.Room)
    Select LCase(direction$)
      Case "north" : This\north = *other : *other\south = This
      Case "south" : This\south = *other : *other\north = This
      Case "east"  : This\east = *other : *other\west = This
      Case "west"  : This\west = *other : *other\east = This
    EndSelect
  EndMethod
  Public Method.s Exits()
    Protected text$
    If This\north : text$ + " north" : EndIf
    If This\south : text$ + " south" : EndIf
    If This\east : text$ + " east" : EndIf
    If This\west : text$ + " west" : EndIf
    MethodReturn Trim(text$)
  EndMethod
EndClass

Class Walker
  Public *here.Room
  Public List bag$()
  Public Method Init(*start.Room)
    This\here = *start
  EndMethod
  Public Method.i Go(direction$)
    Protected *target.Room
    Select direction$
      Case "n" : *target = This\here\north
      Case "s" : *target = This\here\south
      Case "e" : *target = This\here\east
      Case "w" : *target = This\here\west
    EndSelect
    If *target = 0
      Debug "You cannot go that way."
      MethodReturn #False
    EndIf
    This\here = *target
    Debug This\here\name$ + " (exits: " + This\here\Exits() + ")"
    MethodReturn #True
  EndMethod
  Public Method Take()
    With This\here
      If \item$ = ""
        Debug "Nothing here."
      Else
        AddElement(This\bag$()) : This\bag$() = \item$
        Debug "Taken: " + \item$ + "."
        \item$ = ""
      EndIf
    EndWith
  EndMethod
EndClass

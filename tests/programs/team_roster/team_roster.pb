; Team roster: people held in nested structures and arrays inside structures
EnableExplicit

Class Person
  Protect name$
  Protect goals.i
  Public Method Init(name$)
    This\name$ = name$
  EndMethod
  Public Method Score(count.i = 1)
    This\goals + count
  EndMethod
  Public Method.s Line()
    MethodReturn This\name$ + " (" + Str(This\goals) + ")"
  EndMethod
EndClass

Structure Member
  *person.Person
  shirt.i
EndStructure

Structure Team
  name$
  captain.Member
  Array players.Member(2)
EndStructure

Procedure ShowTeam(*team.Team)
  Protected i
  Debug *team\name$ + ", captain " + *team\captain\person\Line()
  For i = 0 To 2
    Debug "  #" + Str(*team\players(i)\shirt) + " " + *team\players(i)\person\Line()
  Next
EndProcedure

Define reds.Team
reds\name$ = "Reds"
reds\players(0)\person = NewObject.Person("Ana")
reds\players(1)\person = NewObject.Person("Ben")
reds\players(2)\person = NewObject.Person("Cleo")
Define i
For i = 0 To 2
  reds\players(i)\shirt = 7 + i
Next
reds\captain\person = reds\players(1)\person : reds\captain\shirt = reds\players(1)\shirt
reds\players(0)\person\Score()
reds\captain\person\Score(2)
reds\players(2)\person\Score()
reds\players(2)\person\Score()
ShowTeam(@reds)
Debug "captain wears " + Str(reds\captain\shirt)
For i = 0 To 2
  reds\players(i)\person = FreeObject
Next

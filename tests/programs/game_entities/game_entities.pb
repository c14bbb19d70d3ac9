; A tiny turn-based chase
XIncludeFile "lib/Entities.pbi"

Global *hero.Player = NewObject.Player("Hero", 0, 0)
Define *orc.Enemy = NewObject.Enemy("Orc", 3, 2)
Define *bat.Enemy = NewObject.Enemy("Bat", -2, 0)

NewList world.i()
AddElement(world()) : world() = *hero
AddElement(world()) : world() = *orc
AddElement(world()) : world() = *bat

*orc\Chase(*hero)
*bat\Chase(*hero)

Procedure ShowWorld(List world.i())
  Protected *e.Entity
  ForEach world()
    *e = world()
    With *e
      Debug \Name() + " " + \pos\Text() + " hp " + Str(\Health())
    EndWith
  Next
EndProcedure

Define turn.i, *e.Entity
For turn = 1 To 3
  ForEach world()
    *e = world()
    *e\Update()
  Next
  Debug "turn " + Str(turn)
  ShowWorld(world())
Next

ForEach world()
  *e = world()
  If *e <> *hero And *e\pos\ManhattanTo(*hero\pos) <= 1
    *hero\Hit(7)
    Debug *e\Name() + " hits, hero has " + Str(*hero\Health())
  EndIf
Next

*orc\Hit(12)
If Not *orc\Alive() : Debug *orc\Name() + " is defeated" : EndIf
*hero\AddScore(100)
Debug "score " + Str(*hero\Points())

ForEach world()
  *e = world()
  If Not *e\Alive()
    DeleteElement(world())
    *e = FreeObject
  EndIf
Next
Debug Str(ListSize(world())) + " left"
ForEach world()
  *e = world()
  *e = FreeObject
Next
ClearList(world())

; Game entities: the base class comes from an engine module, the kinds from the game
DeclareModule Engine
  #MaxEntities = 4

  Class Entity
    Protect name$
    Protect x.i
    Protect hp.i = 10
    Public Declare Init(name$, x.i)
    Public Abstract Update()
    Public Declare.i Alive()
    Public Declare Hit(damage.i)
    Public Declare.s Status()
  EndClass
EndDeclareModule

Module Engine
  Class Entity
    Method Init(name$, x.i)
      This\name$ = name$
      This\x = x
    EndMethod

    Method.i Alive()
      MethodReturn Bool(This\hp > 0)
    EndMethod

    Method Hit(damage.i)
      This\hp - damage
      If This\hp < 0 : This\hp = 0 : EndIf
    EndMethod

    Method.s Status()
      MethodReturn This\name$ + " at " + Str(This\x) + " hp " + Str(This\hp)
    EndMethod
  EndClass
EndModule

Class Player Extends Engine::Entity
  Public Method Update()
    This\x + 2
  EndMethod
  Public Method.s Status()
    MethodReturn "player " + Parent\Status()
  EndMethod
EndClass

Class Slime Extends Engine::Entity
  Private speed.i = 1
  Public Method Update()
    This\x - This\speed
    This\Hit(4)
  EndMethod
EndClass

Dim *world.Engine::Entity(Engine::#MaxEntities - 1)
*world(0) = NewObject.Player("hero", 0)
*world(1) = NewObject.Slime("slime", 10)
*world(2) = NewObject.Slime("blob", 5)

Define turn.i, i.i, *e.Engine::Entity
For turn = 1 To 3
  For i = 0 To 2
    *e = *world(i)
    If *e\Alive()
      *e\Update()
    EndIf
  Next
Next

For i = 0 To 2
  *e = *world(i)
  Debug *e\Status() + " alive " + Str(*e\Alive())
Next

For i = 0 To 2
  *e = *world(i)
  *e = FreeObject
Next

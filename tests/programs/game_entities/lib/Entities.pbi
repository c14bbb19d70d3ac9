XIncludeFile "lib/Vector.pbi"

; Everything that lives on the map
Class Entity
  Protect name$
  Public *pos.Vec
  Protect hp.i = 10
  Public Method Init(name$, x.i, y.i)
    This\name$ = name$
    This\pos = NewObject.Vec(x, y)
  EndMethod
  Public Method Release()
    Debug "release " + This\name$
    This\pos = FreeObject
  EndMethod
  Public Method.s Name()
    MethodReturn This\name$
  EndMethod
  Public Method.i Alive()
    MethodReturn Bool(This\hp > 0)
  EndMethod
  Public Method Hit(damage.i)
    This\hp - damage
    If This\hp < 0 : This\hp = 0 : EndIf
  EndMethod
  Public Method.i Health()
    MethodReturn This\hp
  EndMethod
  Public Method Update()
  EndMethod
EndClass

Class Player Extends Entity
  Private score.i
  Public Method Init(name$, x.i, y.i)
    Parent\Init(name$, x, y)
    This\hp = 20
  EndMethod
  Public Method AddScore(points.i)
    This\score + points
  EndMethod
  Public Method.i Points()
    MethodReturn This\score
  EndMethod
  Public Method Update() ; the player walks east
    Protected *stride.Vec = NewObject.Vec(1, 0)
    This\pos\Add(*stride)
    *stride = FreeObject
  EndMethod
EndClass

Class Enemy Extends Entity
  Protect *target.Entity
  Public Method Chase(*target.Entity)
    This\target = *target
  EndMethod
  Public Method Update() ; one step towards the target, x first
    If This\target = 0 : MethodReturn : EndIf
    Protected *goal.Vec = This\target\pos
    With This\pos
      If \x < *goal\x : \x + 1
      ElseIf \x > *goal\x : \x - 1
      ElseIf \y < *goal\y : \y + 1
      ElseIf \y > *goal\y : \y - 1
      EndIf
    EndWith
  EndMethod
EndClass

; A playlist, written with With blocks wherever it reads better
Class Song
  Public title$
  Public seconds.i
  Public Method Init(title$, seconds.i)
    This\title$ = title$ : This\seconds = seconds
  EndMethod
  Public Method.s Length()
    MethodReturn Str(This\seconds / 60) + ":" + RSet(Str(This\seconds % 60), 2, "0")
  EndMethod
EndClass

Class Playlist
  Public name$
  Public *current.Song
  List songs.i()
  plays.i

  Public Method Init(name$)
    This\name$ = name$
  EndMethod

  Public Method Add(title$, seconds.i)
    With This
      AddElement(\songs())
      \songs() = NewObject.Song(title$, seconds)
      If \current = 0 : \current = \songs() : EndIf
    EndWith
  EndMethod

  Public Method.i Count()
    MethodReturn ListSize(This\songs())
  EndMethod

  Public Method.i TotalSeconds()
    Protected total.i, *s.Song
    ForEach This\songs()
      *s = This\songs()
      total + *s\seconds
    Next
    MethodReturn total
  EndMethod

  Public Method Play()
    With This
      \plays + 1
      Debug "playing " + \current\title$ + " (" + \current\Length() + "), play " + Str(\PlayCount())
    EndWith
  EndMethod

  Public Method.i PlayCount()
    MethodReturn This\plays
  EndMethod

  Public Method Release()
    Protected *s.Song
    ForEach This\songs()
      *s = This\songs()
      *s = FreeObject
    Next
  EndMethod
EndClass

Define *list.Playlist = NewObject.Playlist("Evening")
Define summary$, n.i
With *list
  \Add("Intro", 75)
  \Add("Long Road", 312)
  \Add("Coda", 9)
  Debug \name$ + ": " + Str(\Count()) + " songs"
  summary$ = Str(\TotalSeconds())
  n = Len(Str(\Count()))
  Debug "total seconds " + summary$ + ", digits " + Str(n)
  If \Count() > 2 And Len(\current\Length()) = 4
    Debug "first song is short: " + \current\Length()
  EndIf
  \Play()
  \Play()
EndWith

With *list\current
  Debug UCase(\title$) + " " + LCase(\Length())
  \seconds = 61
  Debug Trim("  " + \Length() + "  ")
EndWith

*list = FreeObject

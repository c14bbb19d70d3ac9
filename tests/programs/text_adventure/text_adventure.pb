XIncludeFile "lib/World.pbi"

Define *hall.Room = NewObject.Room("Hall")
Define *kitchen.Room = NewObject.Room("Kitchen", "knife")
Define *garden.Room = NewObject.Room("Garden", "key")
Define *cellar.Room = NewObject.Room("Cellar")
*hall\Link("north", *kitchen)
*hall\Link("EAST", *garden)
*kitchen\Link("west", *cellar)

Define *me.Walker = NewObject.Walker(*hall)
Define moves$ = "n,n,w,e,s,e,x", i, move$
Debug "Start: " + *me\here\name$ + " (exits: " + *me\here\Exits() + ")"
For i = 1 To CountString(moves$, ",") + 1
  move$ = StringField(moves$, i, ",")
  If move$ = "x"
    *me\Take()
    Continue
  EndIf
  If *me\Go(move$) And *me\here\item$ <> ""
    *me\Take()
  EndIf
Next
ForEach *me\bag$()
  Debug "In the bag: " + *me\bag$()
Next
Debug "The cellar's way back leads to the " + *cellar\east\name$ + ", then " + *cellar\east\south\east\Exits()
*me = FreeObject
*hall = FreeObject : *kitchen = FreeObject : *garden = FreeObject : *cellar = FreeObject

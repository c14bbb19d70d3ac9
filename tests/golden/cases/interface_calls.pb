; Calls through an Interface-typed variable are the compiler's own
Interface Speaker
  Say(text$)
  Volume.i()
EndInterface
Class Parrot
  Public Method Say(text$)
  EndMethod
EndClass
Structure Desk
  *voice.Speaker
  *bird.Parrot
EndStructure
Define *p.Parrot = NewObject.Parrot()
*p\Say("parrot")
Procedure Talk(*p.Speaker)
  *p\Say("interface")
  Debug *p\Volume()
EndProcedure
Define d.Desk
d\voice\Say("desk")
d\bird\Say("desk")
Define *s.Speaker = *p
*s\Say("still the interface")

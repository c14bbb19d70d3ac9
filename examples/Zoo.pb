; Zoo: a small class program. Translate it with
;   quorbelix examples/Zoo.pb
; which writes Zoo_QBLX.pb and lib/Animals_QBLX_INCLUDE.pbi beside the sources.

EnableExplicit

IncludeFile "lib/Animals.pbi"

Singleton Class Keeper
  Fed.i

  Public Method Feed(*animal.Animal)
    This\Fed + 1
    Debug "Feeding " + *animal\Describe()
  EndMethod

  Public Method.i FedCount()
    MethodReturn This\Fed
  EndMethod
EndClass

Procedure VisitZoo()
  Protected *keeper.Keeper = NewObject.Keeper()
  Protected *rex.Dog = NewObject.Dog("Rex", 4)
  Protected *tom.Cat = NewObject.Cat("Tom")

  *keeper\Feed(*rex)
  *keeper\Feed(*tom)

  With *rex
    \Speak()
    Debug \Describe()
  EndWith

  Debug "Legs in the zoo: " + Str(*rex\Legs() + *tom\Legs())
  Debug "Meals served: " + Str(*keeper\FedCount())

  *rex = FreeObject
  *tom = FreeObject
  *keeper = FreeObject
EndProcedure

VisitZoo()

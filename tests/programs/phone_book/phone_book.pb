; A phone book keyed by lower-case names
Class PhoneBook
  Private Map numbers$()
  Public lookups.i
  Public misses.i

  Public Method Store(name$, number$)
    This\numbers$(LCase(name$)) = number$
  EndMethod

  Public Method.s Number(name$)
    This\lookups + 1
    If FindMapElement(This\numbers$(), LCase(name$))
      MethodReturn This\numbers$()
    EndIf
    This\misses + 1
    MethodReturn "unknown"
  EndMethod

  Public Method.i Forget(name$)
    If FindMapElement(This\numbers$(), LCase(name$))
      DeleteMapElement(This\numbers$())
      MethodReturn #True
    EndIf
    MethodReturn #False
  EndMethod

  Public Method.i Entries()
    MethodReturn MapSize(This\numbers$())
  EndMethod
EndClass

Define *book.PhoneBook = NewObject.PhoneBook()
*book\Store("Anna", "555-0101")
*book\Store("Bruno", "555-0199")
*book\Store("anna", "555-0102") ; Anna moved
Debug "Anna: " + *book\Number("ANNA")
Debug "Carl: " + *book\Number("Carl")
Debug Str(*book\Entries()) + " entries"
If *book\Forget("bruno") : Debug "Bruno forgotten" : EndIf
If Not *book\Forget("bruno") : Debug "Bruno was already gone" : EndIf
With *book
  Debug "Bruno: " + \Number("Bruno") + ", " + Str(\Entries()) + " entry left"
  Debug Str(\lookups) + " lookups, " + Str(\misses) + " misses"
EndWith
*book = FreeObject

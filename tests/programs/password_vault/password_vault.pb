; Hidden members: the vault keeps its key and its helpers to itself
EnableExplicit

Class Vault
  BeginPrivate
    key.i
    List entries$()
    Method.s Scramble(text$)
      Protected i, out$
      For i = 1 To Len(text$)
        out$ + Chr(Asc(Mid(text$, i, 1)) + This\key)
      Next
      MethodReturn out$
    EndMethod
    Method.s Unscramble(text$)
      Protected i, out$
      For i = 1 To Len(text$)
        out$ + Chr(Asc(Mid(text$, i, 1)) - This\key)
      Next
      MethodReturn out$
    EndMethod
  EndPrivate

  Public owner$

  Public Method Init(owner$, key.i = 3)
    This\owner$ = owner$
    This\key = key
  EndMethod

  Public Method Store(site$, password$)
    AddElement(This\entries$())
    This\entries$() = site$ + "=" + This\Scramble(password$)
  EndMethod

  Public Method.s Lookup(site$)
    ForEach This\entries$()
      If StringField(This\entries$(), 1, "=") = site$
        MethodReturn This\Unscramble(StringField(This\entries$(), 2, "="))
      EndIf
    Next
    MethodReturn ""
  EndMethod

  Public Method.s RawEntry(index.i)
    SelectElement(This\entries$(), index)
    MethodReturn This\entries$()
  EndMethod

  Public Method Rekey(newKey.i)
    With This
      ForEach \entries$()
        \entries$() = StringField(\entries$(), 1, "=") + "=" + \Unscramble(StringField(\entries$(), 2, "="))
      Next
      \key = newKey
      ForEach \entries$()
        \entries$() = StringField(\entries$(), 1, "=") + "=" + \Scramble(StringField(\entries$(), 2, "="))
      Next
    EndWith
  EndMethod
EndClass

Define *v.Vault = NewObject.Vault("kim")
*v\Store("mail", "abc")
*v\Store("bank", "Zz9")
Debug *v\owner$ + " keeps " + *v\RawEntry(0) + " and " + *v\RawEntry(1)
Debug "mail: " + *v\Lookup("mail")
Debug "bank: " + *v\Lookup("bank")
Debug "shop: [" + *v\Lookup("shop") + "]"
*v\Rekey(1)
Debug *v\RawEntry(0) + " " + *v\RawEntry(1)
Debug "bank: " + *v\Lookup("bank")
*v = FreeObject

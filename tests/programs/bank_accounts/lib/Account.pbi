; Bank account with a protected balance and a private journal
Class Account
  BeginProtect
    balance.i
    owner$
    limit.i
  EndProtect
  Private List journal$()

  BeginPublic
    Method Init(owner$, opening.i = 0, limit.i = 100)
      This\owner$ = owner$
      This\balance = opening
      This\limit = limit
      This\Note("open " + Str(opening))
    EndMethod

    Method.i Deposit(amount.i)
      If amount <= 0
        MethodReturn #False
      EndIf
      This\balance + amount
      This\Note("in " + Str(amount))
      MethodReturn #True
    EndMethod

    Method.i Withdraw(amount.i)
      If This\balance - amount < -This\limit
        This\Note("refused " + Str(amount))
        MethodReturn #False
      EndIf
      This\balance - amount
      This\Note("out " + Str(amount))
      MethodReturn #True
    EndMethod

    Method.i CurrentBalance()
      MethodReturn This\balance
    EndMethod

    Method.s Owner()
      MethodReturn This\owner$
    EndMethod

    Method PrintJournal()
      ForEach This\journal$()
        Debug This\owner$ + " | " + This\journal$()
      Next
    EndMethod

    Private Method Note(text$) ; for the methods above only
      AddElement(This\journal$())
      This\journal$() = text$
    EndMethod
  EndPublic
EndClass

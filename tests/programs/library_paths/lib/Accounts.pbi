; Accounts and the ledger that moves money between them
XIncludeFile #PB_Compiler_FilePath + "Ledger.pbi"

Class Account
  BeginPublic
    name.s
    balance.i
    Method Init(name.s, balance.i)
      This\name = name
      This\balance = balance
    EndMethod
    Method.i Take(amount.i)
      If amount > This\balance
        MethodReturn #False
      EndIf
      This\balance - amount
      MethodReturn #True
    EndMethod
    Method Give(amount.i)
      This\balance + amount
    EndMethod
    Method.s Statement()
      MethodReturn This\name + ": " + Str(This\balance)
    EndMethod
  EndPublic
EndClass

Class Savings Extends Account
  BeginPublic
    rate.i = 10
    Method AddInterest()
      This\Give(This\balance * This\rate / 100)
    EndMethod
  EndPublic
EndClass

Class Ledger Extends LedgerBase
  BeginPublic
    Method Transfer(*from.Account, *into.Account, amount.i)
      If *from\Take(amount)
        *into\Give(amount)
        This\Note()
      Else
        Debug "refused: " + *from\name + " cannot pay " + Str(amount)
      EndIf
    EndMethod
  EndPublic
EndClass

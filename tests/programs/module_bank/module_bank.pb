; A bank module: accounts are public, the ledger that records them is private
EnableExplicit

DeclareModule Bank
  Class Account
    Protect owner$
    Protect balance.i
    Public Declare Init(owner$, opening.i)
    Public Declare Deposit(amount.i)
    Public Declare.i Withdraw(amount.i)
    Public Declare.i Funds()
    Public Declare.s Owner()
  EndClass
  Declare.i Transactions()
EndDeclareModule

Module Bank
  EnableExplicit

  ; Private to the module: nobody outside sees the ledger.
  Class Ledger
    Public count.i
    Public Method Record(owner$, amount.i)
      This\count + 1
      Debug "ledger: " + owner$ + " " + Str(amount)
    EndMethod
  EndClass

  Global *ledger.Ledger = NewObject.Ledger()

  Procedure.i Transactions()
    ProcedureReturn *ledger\count
  EndProcedure

  Class Account
    Method Init(owner$, opening.i)
      This\owner$ = owner$
      This\balance = opening
      *ledger\Record(owner$, opening)
    EndMethod

    Method Deposit(amount.i)
      This\balance + amount
      *ledger\Record(This\owner$, amount)
    EndMethod

    Method.i Withdraw(amount.i)
      If amount > This\balance
        MethodReturn #False
      EndIf
      This\balance - amount
      *ledger\Record(This\owner$, -amount)
      MethodReturn #True
    EndMethod

    Method.i Funds()
      MethodReturn This\balance
    EndMethod

    Method.s Owner()
      MethodReturn This\owner$
    EndMethod
  EndClass
EndModule

Procedure Pay(*from.Bank::Account, *to.Bank::Account, amount.i)
  If *from\Withdraw(amount)
    *to\Deposit(amount)
  Else
    Debug *from\Owner() + " cannot pay " + Str(amount)
  EndIf
EndProcedure

Define *ann.Bank::Account = NewObject.Bank::Account("Ann", 100)
Define *bob.Bank::Account = NewObject.Bank::Account("Bob", 20)
Pay(*ann, *bob, 30)
Pay(*bob, *ann, 80)
Debug *ann\Owner() + ": " + Str(*ann\Funds())
Debug *bob\Owner() + ": " + Str(*bob\Funds())
Debug "transactions: " + Str(Bank::Transactions())
*ann = FreeObject
*bob = FreeObject

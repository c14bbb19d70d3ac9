XIncludeFile "lib/Account.pbi"
XIncludeFile "lib/Savings.pbi"

Define *alice.Account = NewObject.Account("Alice", 50)
Define *bob.Savings = NewObject.Savings("Bob", 1000, 5)

*alice\Deposit(25)
If Not *alice\Withdraw(200)
  Debug "Alice cannot take 200"
EndIf
*alice\Withdraw(150)
Debug *alice\Owner() + ": " + Str(*alice\CurrentBalance())

*bob\Withdraw(600)
*bob\Withdraw(200)
*bob\AddInterest()
Debug *bob\Owner() + ": " + Str(*bob\CurrentBalance())

*alice\PrintJournal()
*bob\PrintJournal()

Procedure Transfer(*from.Account, *to.Account, amount.i)
  If *from\Withdraw(amount)
    *to\Deposit(amount)
    Debug "moved " + Str(amount) + " from " + *from\Owner() + " to " + *to\Owner()
  Else
    Debug "transfer of " + Str(amount) + " refused"
  EndIf
EndProcedure

Transfer(*bob, *alice, 300)
Transfer(*alice, *bob, 1000)
Debug Str(*alice\CurrentBalance()) + " / " + Str(*bob\CurrentBalance())

*alice = FreeObject
*bob = FreeObject

XIncludeFile "lib/Account.pbi"

; A savings account: no overdraft, interest, at most 500 per withdrawal
Class Savings Extends Account
  Protect rate.i ; percent per year
  Public Method Init(owner$, opening.i = 0, rate.i = 2)
    Parent\Init(owner$, opening, 0)
    This\rate = rate
  EndMethod
  Public Method AddInterest()
    Protected interest.i = This\balance * This\rate / 100
    This\Deposit(interest)
  EndMethod
  Public Method.i Withdraw(amount.i)
    If amount > 500
      Debug "savings: at most 500 at once"
      MethodReturn #False
    EndIf
    MethodReturn Parent\Withdraw(amount)
  EndMethod
EndClass

; A program that finds its library beside itself, wherever it is compiled from
EnableExplicit

XIncludeFile #PB_Compiler_FilePath + "lib/Ledger.pbi"
XIncludeFile #PB_Compiler_FilePath + "lib/Accounts.pbi" ; its own XIncludeFile of Ledger.pbi is left out

Define *cash.Account = NewObject.Account("cash", 100)
Define *bank.Savings = NewObject.Savings("bank", 500)
Define *book.Ledger = NewObject.Ledger()
*book\Transfer(*bank, *cash, 120)
*book\Transfer(*cash, *bank, 500)
*bank\AddInterest()
Debug *cash\Statement()
Debug *bank\Statement()
Debug *book\Count()
*book = FreeObject
*bank = FreeObject
*cash = FreeObject

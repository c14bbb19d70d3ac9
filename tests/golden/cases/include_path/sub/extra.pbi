Debug "extra"

Debug "b"

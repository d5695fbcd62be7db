-- The start-up script: a greeting from the interpreter.
print("Hello from " .. _VERSION .. ", deep below the ground.")

-- To put actions on other keys, leave a table `keys` (key names as SDL writes them); actions left out keep theirs:
-- keys = { forward = "w", back = "s", left = "q", right = "e", turn_left = "a", turn_right = "d",
--          dismiss = "return", cast = "l", end_light = "k", quit = "escape" }

-- To brighten or darken the whole picture, leave a number `brightness` from 0.25 to 4; 1 leaves it as it is:
-- brightness = 1.2

-- The loudness of the whole mix, from 0 (silence) to 1.
sound = { volume = 0.8 }

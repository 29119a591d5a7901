
-- random


-- utility

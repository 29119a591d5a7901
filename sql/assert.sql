
-- assert

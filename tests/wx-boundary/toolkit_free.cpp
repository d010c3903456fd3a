// A single plain function, free of includes, that returns a constant.
int toolkit_free_answer()
{
    return 42;
}

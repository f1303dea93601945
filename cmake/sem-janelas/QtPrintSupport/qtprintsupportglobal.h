// Found first on the include path of logic targets, so that any Qt Print Support header stops the build.
#error "logic code must not include a Qt Print Support header: put windows in the folder's window library"
